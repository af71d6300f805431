#pragma once

#include "platform/UserError.h"

namespace exporting {

// An export that could not be written: the file could not be made or written, or the rows
// do not fit the format.
class Error : public platform::UserError {
public:
    using UserError::UserError;
};

}  // namespace exporting
