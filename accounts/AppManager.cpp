#include "accounts/AppManager.h"

REGISTER_COMPONENT(AppManager);
