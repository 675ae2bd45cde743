/*
 * Declares the entry point that registers the link-opening plug-in with an engine registrar.
 */
#pragma once

namespace zelvanor::engine {
class PluginRegistrar;
}

namespace zelvanor::urlopener {

void registerUrlOpenerPlugin(engine::PluginRegistrar &registrar);

} // namespace zelvanor::urlopener
