// Listenable: the one signal every provider value, service and notifier
// that can change offers to its watchers.
//
// Lives on the thread that made it (the GUI thread of its window); emit
// changed() only there. Watchers on other threads get it queued.
#pragma once

#include <QObject>

namespace pellorin {

class Listenable : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 Q_SIGNALS:
  void changed();
};

}  // namespace pellorin
