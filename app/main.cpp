#include "app/app_services.h"
#include "app/models/record_fields.h"
#include "app/zelvanor_app.h"
#include "engine/engine.h"
#include "engine/view_controller.h"
#include "plugins/backend_core/backend.h"

#include <QApplication>

#include <cstdio>
#include <exception>

// The application's one entry, called by the engine once the plug-ins are registered.
extern "C" Q_DECL_EXPORT int zelvanorApplicationEntry(zelvanor::engine::Engine *engine)
{
    using namespace zelvanor;
    fields::pinLocalTimeZone(); // before the backend starts its threads
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!engine || !application || !AppServices::installFrom(*engine))
        return 1;
    ZelvanorApp::initializeUi(*application);
    try {
        AppServices::backend().initializeDefaultApp(ZelvanorApp::compiledOptions());
    } catch (const std::exception &error) {
        // Without a backend the root never runs.
        std::fprintf(stderr, "zelvanor: cannot initialise the backend: %s\n", error.what());
        return 1;
    }
    engine->setRootWidget(new ZelvanorApp);
    return 0;
}
static_assert(sizeof(&zelvanorApplicationEntry) == sizeof(zelvanor::engine::ApplicationEntry));
