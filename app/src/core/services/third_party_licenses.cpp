#include "core/services/third_party_licenses.h"

#include <QMutex>

#include <functional>

namespace pellorin {
namespace {

QMutex gMutex;
QList<std::function<QList<LicenseEntry>()>> gCollectors;
bool gRegistered = false;

QList<LicenseEntry> engineNotices() {
  return {
      {{QStringLiteral("Name recognition model")},
       QStringLiteral(
           "The built-in name-recognition model is a token-classification model for English, exported to ONNX and\n"
           "quantised to 8-bit integers.\n"
           "Copyright its authors.\n\n"
           "Licensed under the Apache License, Version 2.0 (the \"License\"); you may not use this file except in\n"
           "compliance with the License. You may obtain a copy of the License at\n\n"
           "    http://www.apache.org/licenses/LICENSE-2.0\n\n"
           "Unless required by applicable law or agreed to in writing, software distributed under the License is\n"
           "distributed on an \"AS IS\" BASIS, WITHOUT WARRANTIES OR CONDITIONS OF ANY KIND, either express or\n"
           "implied. See the License for the specific language governing permissions and limitations under the\n"
           "License.")},
      {{QStringLiteral("ONNX Runtime"), QStringLiteral("ONNX Runtime bindings"), QStringLiteral("Tokenizer library")},
       QStringLiteral("ONNX Runtime\nCopyright (c) Microsoft Corporation. Licensed under the MIT License.\n\n"
                      "The engine's ONNX Runtime bindings and its tokenizer library are used under the MIT and\n"
                      "Apache 2.0 licences.\n\n"
                      "Permission is hereby granted, free of charge, to any person obtaining a copy of this software\n"
                      "and associated documentation files, to deal in the Software without restriction, subject to\n"
                      "the above copyright notice and this permission notice being included in all copies or\n"
                      "substantial portions of the Software. THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY\n"
                      "OF ANY KIND.")},
  };
}

}  // namespace

void registerThirdPartyLicenses() {
  QMutexLocker lock(&gMutex);
  if (gRegistered) return;
  gRegistered = true;
  gCollectors.append(engineNotices);
}

QList<LicenseEntry> registeredLicenses() {
  QMutexLocker lock(&gMutex);
  QList<LicenseEntry> out;
  for (const auto& collect : gCollectors) out += collect();
  return out;
}

}  // namespace pellorin
