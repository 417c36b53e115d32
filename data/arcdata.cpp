#include "arcdata.h"
