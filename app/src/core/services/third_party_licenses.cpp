/*
 * Lists the licence notice for the engine's built-in name-recognition model: one entry, under the
 * package name "Name recognition model", carrying the Apache License 2.0 text.
 */
#include "core/services/third_party_licenses.h"

namespace pellorin {

QList<LicenseEntry> engineLicenseNotices(bool nameModelBuiltIn) {
  // Without a built-in model the list is empty, so no notice is shown for it.
  if (!nameModelBuiltIn) return {};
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
           "License.")}};
}

}  // namespace pellorin
