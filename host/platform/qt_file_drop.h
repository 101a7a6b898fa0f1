// FileDropService over Qt's drag-and-drop data (text/uri-list).
#pragma once

#include "pellorin/app/platform_services.h"

namespace pellorin::host {

class QtFileDrop final : public FileDropService {
 public:
  QStringList localPaths(const QMimeData& data) const override;
};

}  // namespace pellorin::host
