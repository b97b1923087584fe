// Parvio: parameter and connection access.
#pragma once

#include "parvio/fileservices.h"
#include "parvio/paraset.h"
#include "parvio/funcnames.h"
#include "parvio/errors.h"
#include "parvio/attributes.h"
