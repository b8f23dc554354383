// The program's settings as the layers below the frame read and write them:
// replaceable functions over the profile. By default they use the user's
// profile of the product (platform/Profile.h); the frame points them at its
// own, and tests keep theirs in memory.
#pragma once

#include <functional>
#include <string>

namespace platform {

struct CProfileHooks {
    /// Reads value strName of profile section strSection; empty when absent.
    std::function<std::string(const std::string& strSection, const std::string& strName)>
        fnGetProfile;
    std::function<void(const std::string& strSection, const std::string& strName,
                       const std::string& strValue)>
        fnWriteProfile;
};

/// The hooks in force; change their members to install others.
CProfileHooks& GetProfileHooks();

/// Keeps the profile in memory for the rest of the process (tests and
/// benchmarks must not write the user's settings).
void UseMemoryProfile();

} // namespace platform
