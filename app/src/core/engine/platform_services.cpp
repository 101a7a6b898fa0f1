/*
 * Gives the process one PlatformServices, created on first instance() call.
 */
#include "pellorin/app/platform_services.h"

namespace pellorin {

PlatformServices& PlatformServices::instance() {
  static PlatformServices services;
  return services;
}

}  // namespace pellorin
