#include "capi_fixture.h"
