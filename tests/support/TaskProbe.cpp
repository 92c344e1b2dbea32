#include "TaskProbe.h"
