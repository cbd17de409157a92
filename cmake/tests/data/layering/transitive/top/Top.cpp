#include "top/Top.h"
#include "middle/Middle.h"
  #  include "bottom/Bottom.h"
#include <QString>
