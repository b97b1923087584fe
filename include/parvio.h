// Parvio: parameter and connection access.
#pragma once

#include "parvio/fileservices.h"
