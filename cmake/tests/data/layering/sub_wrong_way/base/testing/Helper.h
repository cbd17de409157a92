#include "base/one/One.h"
