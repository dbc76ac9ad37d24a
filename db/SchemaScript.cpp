#include "db/SchemaScript.h"
