#pragma once

#include "platform/UserError.h"

namespace report {

// A failure of the report engine: a template that cannot be used, a file that cannot be
// written or read.
class Error : public platform::UserError {
public:
    using UserError::UserError;
};

}  // namespace report
