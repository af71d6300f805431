#pragma once

#include "platform/UserError.h"

namespace db {

// A data-layer failure: a statement the database refused, a value that does not convert, a
// connection that cannot be made or was lost.
class Error : public platform::UserError {
public:
    using UserError::UserError;
};

}  // namespace db
