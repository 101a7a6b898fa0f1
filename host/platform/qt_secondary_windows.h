// SecondaryWindowService: each further window is a QMainWindow with an
// application engine of its own, started with {"multi_window", argument}.
// Such engines get the same platform services (they are process-wide) but
// none of the main window's host channels. Closing a secondary window
// hides it; the windows live as long as this service, which the host drops
// before its application object ends (pellorin_process.cpp): a widget must
// never outlive that object, nor the channel hub its page unregisters from.
#pragma once

#include <QHash>
#include <QPointer>

#include <memory>

#include "pellorin/app/platform_services.h"

class QMainWindow;

namespace pellorin {
class AppEngine;
}

namespace pellorin::host {

class QtSecondaryWindows final : public SecondaryWindowService {
 public:
  QtSecondaryWindows();
  ~QtSecondaryWindows() override;
  int createWindow(const QString& argument, bool hidden) override;
  bool showWindow(int id) override;

 private:
  struct Window;
  QHash<int, std::shared_ptr<Window>> windows_;
  int nextId_ = 1;
};

}  // namespace pellorin::host
