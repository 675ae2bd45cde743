#pragma once

// What the test stand-ins ask of the test engine beyond the host's operations.

#include "engine/windows/engine_api.h"

// The name the registrar was handed out under.
ZELVANOR_ENGINE_EXPORT const char *ZelvanorTestRegistrarName(ZelvanorRegistrarRef registrar);

// Posted to the top-level window: the test engine draws the first frame it holds back
// (ZELVANOR_TEST_ENGINE_HOLD_FIRST_FRAME=1) and answers with kZelvanorTestFrameReleased.
inline constexpr const wchar_t *kZelvanorTestReleaseFrameMessage =
    L"ZelvanorTestEngineReleaseFrame";
inline constexpr LRESULT kZelvanorTestFrameReleased = 4242;
