#pragma once

#include "platform/UserError.h"

namespace exporting {

// A file of this library that could not be written or read: an export file that could not
// be made or written, rows that do not fit the format, or a file to import that cannot be
// opened or is not the spreadsheet or text it claims to be.
class Error : public platform::UserError {
public:
    using UserError::UserError;
};

}  // namespace exporting
