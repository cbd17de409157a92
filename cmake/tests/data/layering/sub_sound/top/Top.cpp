#include "base/two/Two.h"
#include "base/Root.h"
