#pragma once

#include "platform/UserError.h"

namespace platform {

// A failure of the platform layer (profile files, data-source registry, paths).
class Error : public UserError {
public:
    using UserError::UserError;
};

}  // namespace platform
