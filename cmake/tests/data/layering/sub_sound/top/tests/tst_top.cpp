#include "top/Top.h"
#include "base/testing/Helper.h"
