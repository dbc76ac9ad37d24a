#include "controls/kodra_ruzne.h"
