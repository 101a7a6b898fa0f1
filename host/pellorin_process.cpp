#include "pellorin_process.h"

#include <QMainWindow>
#include <QStringList>

#include <cstdio>
#include <memory>

#include "pellorin/app/app_engine.h"
#include "pellorin/app/host_contract.h"
#include "pellorin/app/method_channel_registry.h"
#include "pellorin/app/platform_services.h"
#include "pellorin/app/run_app.h"
#include "pellorin_common/no_core_dumps.h"
#include "desktop/desktop_integration_channel.h"
#include "desktop/x11_window_manager.h"
#include "ocr/ocr_engine_loader.h"
#include "ocr/ocr_channel_handler.h"
#include "platform/display_check.h"
#include "platform/large_block_return.h"
#include "platform/qt_clipboard.h"
#include "platform/qt_file_dialogs.h"
#include "platform/qt_file_drop.h"
#include "platform/qt_secondary_windows.h"
#include "platform/simple_services.h"
#include "platform/xdg_link_launcher.h"
#include "platform/xdg_share.h"

namespace pellorin::host {
namespace {

void registerPlatformServices(const std::shared_ptr<pellorin::host::XdgShare>& share,
                              const std::shared_ptr<pellorin::host::QSettingsPreferences>& preferences) {
  auto& services = pellorin::PlatformServices::instance();
  services.registerFileDrop(std::make_shared<QtFileDrop>());
  services.registerSecondaryWindows(std::make_shared<QtSecondaryWindows>());
  services.registerFileDialogs(std::make_shared<QtFileDialogs>());
  services.registerVersionInfo(std::make_shared<QtVersionInfo>());
  services.registerScreen(std::make_shared<QtScreen>());
  services.registerShare(share);
  services.registerPreferences(preferences);
  services.registerLinkLauncher(std::make_shared<XdgLinkLauncher>());
  services.registerWindowManager(std::make_shared<X11WindowManager>());
  services.registerClipboard(std::make_shared<QtClipboard>());
}

// Drops every platform service at the end of its scope. Declared after the
// application object and before the main window, so it ends after the
// window and its engine (whose widgets may still call a service as they go)
// and before the application object.
struct PlatformServicesLifetime {
  PlatformServicesLifetime() = default;
  PlatformServicesLifetime(const PlatformServicesLifetime&) = delete;
  PlatformServicesLifetime& operator=(const PlatformServicesLifetime&) = delete;
  ~PlatformServicesLifetime() {
    auto& services = pellorin::PlatformServices::instance();
    // The pop-up windows first, while every other service they might call
    // as they go is still there.
    services.registerSecondaryWindows(nullptr);
    services.reset();
  }
};

}  // namespace

int runPellorin(int argc, char** argv, const BeforeShow& beforeShow) {
  // Before anything else: from the first document on, this process's
  // memory holds what the user wants kept private.
  (void)pellorin::disable_core_dumps();
  pellorin::host::returnLargeBlocksOnFree();
  if (const auto problem = pellorin::host::displayProblem(argc, argv)) {
    std::fprintf(stderr, "pellorin: %s\n", qPrintable(*problem));
    return 2;
  }
  pellorin::Application app(argc, argv);
  // The platform services own widgets (the pop-up windows and their
  // engines) and Qt objects: they go with this function, while the
  // application object and every window's channels still live. Left to the
  // services' static instance they would be torn down after main returns,
  // a pop-up page then unregistering from a channel hub already destroyed.
  const PlatformServicesLifetime servicesLifetime;
  pellorin::Application::setApplicationName(QStringLiteral("pellorin"));
  pellorin::Application::setOrganizationName(QStringLiteral("pellorin"));
  pellorin::Application::setApplicationDisplayName(QStringLiteral("Pellorin"));
  pellorin::Application::setApplicationVersion(QStringLiteral(PELLORIN_VERSION));
  pellorin::Application::setDesktopFileName(QStringLiteral("com.pellorin.Pellorin"));
  // Closing the last window quits (Qt's default, kept on purpose).
  pellorin::Application::setQuitOnLastWindowClosed(true);

  // The launch arguments the application code sees: Qt's own options were
  // consumed by the application object; the program name is not one.
  QStringList arguments = pellorin::Application::arguments();
  arguments.removeFirst();

  // Shared files may hold a document's content: what a crashed run left is
  // removed now, what this run shares when it quits.
  const auto share = std::make_shared<pellorin::host::XdgShare>();
  share->removeAllShares();
  QObject::connect(&app, &QCoreApplication::aboutToQuit, [share] { share->removeAllShares(); });
  // Writes reach the file on a thread of their own; the process waits for
  // the last ones (the window's size, saved as it quits) before it ends.
  const auto preferences = std::make_shared<pellorin::host::QSettingsPreferences>();
  registerPlatformServices(share, preferences);

  // The main window and its engine; host channels are attached to the main
  // engine only, before the application code runs, so its first call finds
  // them. The engine is made first so it outlives the window's widgets, which
  // watch its providers.
  pellorin::AppEngine engine(arguments);
  // Text recognition serves the main window; the pop-up's calls find no
  // handler. The engine itself is loaded at the first recognition.
  auto hostChannels = std::make_shared<pellorin::MethodChannelRegistry>();
  pellorin::host::OcrChannelHandler::attach(*hostChannels, pellorin::host::moduleOcrEngine());
  engine.attachChannel(QLatin1StringView(pellorin::ocr_channel::kName), hostChannels);
  QMainWindow window;
  window.setObjectName(QStringLiteral("mainWindow"));
  // The global hot key and the keystrokes into other applications, for the
  // main window only.
  pellorin::host::DesktopIntegrationChannel::attach(*hostChannels, [&window] {
    window.show();
    window.raise();
    window.activateWindow();
  });
  engine.attachChannel(QLatin1StringView(pellorin::desktop_channel::kName), hostChannels);
  pellorin::runApp(engine, window);
  window.setWindowTitle(QStringLiteral("Pellorin"));
  if (beforeShow) beforeShow(engine, window);
  window.show();
  const int code = pellorin::Application::exec();
  preferences->waitForWrites();
  return code;
}

}  // namespace pellorin::host
