// What a package build generates inside the checkout.
#include "low/Low.h"
#include "high/High.h"
