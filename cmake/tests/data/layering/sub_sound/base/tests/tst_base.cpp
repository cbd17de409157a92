#include "base/Root.h"
