// InspectorScreen: the main window's home page once onboarding is done.
// Shows the inspector's state as one of four bodies (idle, loading, error,
// result), takes files dropped on the window, and turns every control of
// the result view and the option cards into calls on the notifier, the
// configuration, the profile controller and the host's actions.
//
// Usage:
//   auto* screen = new InspectorScreen(scope, host, parent);  // the shell gives the host
//
// The screen keeps no document data of its own: it follows the state of
// inspectorProvider and the configuration of sanitizeConfigProvider.
// GUI thread only.
#pragma once

#include <QWidget>

#include <memory>

#include "features/inspector/inspector_host.h"
#include "kit/theme/app_colors.h"
#include "shared/models/sanitize_profile.h"
#include "shared/models/tokenizer_type.h"

class QLabel;
class QStackedWidget;
class QToolButton;

namespace pellorin {

class ProviderScope;
class InspectorNotifier;
class IdleBody;
class LoadingBody;
class ErrorBody;
class SuccessBody;
template <typename T>
class State;
struct SanitizeConfig;

class InspectorScreen final : public QWidget {
  Q_OBJECT
 public:
  InspectorScreen(ProviderScope& scope, std::shared_ptr<InspectorHost> host, QWidget* parent = nullptr);
  ~InspectorScreen() override;

  // The paths of files dropped on the window: the first is run, unless a
  // document is being read right now.
  void onFilesDropped(const QStringList& paths);
  // What a drop of several files says: only `opened` was read.
  [[nodiscard]] static QString droppedManyMessage(const QString& opened, qsizetype others);

  [[nodiscard]] InspectorNotifier& notifier() const { return inspector_; }
  [[nodiscard]] SuccessBody* successBody() const { return success_; }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // Back on screen (from the settings, say): a result made with options
  // that have changed since is made again with the current ones.
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void buildUi();
  void sync();
  void syncAppBar();
  void retry();
  void reprocess();
  void onTogglesChanged(const SanitizeConfig& config);
  void onTokenizerChanged(TokenizerType tokenizer);
  void onProfileSelected(SanitizationProfile profile);
  void openAnotherFile();
  void copyChunk(const QString& text, int index, int total);
  void copyRaw(const DocumentText& raw);
  void showFindingsReview();
  void showRestore();
  // Runs `action` with the success state on screen; nothing otherwise.
  template <typename F>
  void withSuccess(F&& action);

  ProviderScope& scope_;
  InspectorNotifier& inspector_;
  State<SanitizeConfig>& config_;
  std::shared_ptr<InspectorHost> host_;
  bool deepScanSupported_ = false;

  QWidget* content_ = nullptr;
  Brightness builtFor_ = Brightness::light;
  QWidget* appBar_;
  QToolButton* back_;
  QLabel* title_;
  QStackedWidget* bodies_;
  IdleBody* idle_;
  LoadingBody* loading_ = nullptr;
  ErrorBody* error_;
  SuccessBody* success_;
};

}  // namespace pellorin
