#include "arcchart.h"
