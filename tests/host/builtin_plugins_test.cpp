/*
 * Checks the host's built-in plugin setup and the engine pieces it relies on. It covers the plugin
 * order list and the order an engine records after registration, and the data-folder paths an
 * EngineProject describes. It also checks that a next-frame callback fires once, and that a
 * ViewController produces a frame while its window is still hidden.
 */
#include "engine/engine.h"
#include "engine/view_controller.h"

#include <QCoreApplication>
#include <QWidget>
#include "host/common/builtin_plugins.h"
#include "plugins/backend_core/backend.h"
#include "plugins/url_opener/url_opener.h"

#include <gtest/gtest.h>

using namespace zelvanor;

TEST(BuiltInPlugins, RegisterInTheFixedOrder)
{
    const QStringList expected = {"document_db", "identity", "backend_core", "url_opener"};
    EXPECT_EQ(host::builtInPluginOrder(), expected);

    engine::Engine engine(engine::EngineProject::forDataFolder());
    host::registerBuiltInPlugins(engine);
    // Registration follows the same list, so the engine's record matches it entry for entry.
    EXPECT_EQ(engine.registeredPlugins(), expected);
    EXPECT_NE(engine.serviceAs<backend::Backend>("backend_core"), nullptr);
    EXPECT_NE(engine.serviceAs<urlopener::UrlOpener>("url_opener"), nullptr);
}

TEST(EngineProject, DescribesTheDataFolder)
{
    const auto project = engine::EngineProject::forDataFolder();
    EXPECT_EQ(project.icuDataPath, "data/icudtl.dat");
    EXPECT_EQ(project.applicationLibraryPath, "data/app.so");
    EXPECT_TRUE(project.assetsPath.startsWith("data/"));
    EXPECT_TRUE(project.entryPointName.isEmpty());
    // A relative path is joined under the base folder; an absolute one comes back unchanged.
    EXPECT_EQ(engine::EngineProject::resolve("data/app.so", "/opt/z"), "/opt/z/data/app.so");
    EXPECT_EQ(engine::EngineProject::resolve("/abs/app.so", "/opt/z"), "/abs/app.so");
}

TEST(Engine, NextFrameCallbackRunsOnce)
{
    engine::Engine engine(engine::EngineProject::forDataFolder());
    int calls = 0;
    engine.setNextFrameCallback([&] { ++calls; });
    engine.frameDrawn();
    engine.frameDrawn();
    // Two frames are drawn but the callback runs once: it is dropped after its first call.
    EXPECT_EQ(calls, 1);
}

TEST(ViewController, DrawsAFirstFrameWhileItsWindowIsHidden)
{
    engine::ViewController controller(200, 100, engine::EngineProject::forDataFolder());
    QWidget window;
    controller.view()->setParent(&window);
    bool shown = false;
    controller.engine()->setNextFrameCallback([&] {
        window.show();
        shown = true;
    });
    controller.forceRedraw();
    // Up to 20 rounds of at most 50 ms each, about one second, ending early once the callback has
    // shown the window.
    for (int i = 0; i < 20 && !shown; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(window.isVisible());
}
