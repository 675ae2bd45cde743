#pragma once

namespace zelvanor {

// The empty result of a successful sign-in.
struct LoginResult
{
};

} // namespace zelvanor
