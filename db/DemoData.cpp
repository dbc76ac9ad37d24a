#include "db/DemoData.h"
