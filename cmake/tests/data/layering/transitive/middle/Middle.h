#include "bottom/Bottom.h"
