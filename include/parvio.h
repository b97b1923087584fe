// Parvio: parameter and connection access.
#pragma once

#include "parvio/fileservices.h"
#include "parvio/paraset.h"
#include "parvio/funcnames.h"
#include "parvio/errors.h"
#include "parvio/attributes.h"
#include "parvio/connectedset.h"
#include "parvio/currentconnection.h"
#include "parvio/invset.h"
#include "parvio/linkopen.h"
#include "parvio/singleaccess.h"
#include "parvio/tracelock.h"
#include "parvio/models.h"
#include "parvio/paramfiles.h"
#include "parvio/initdata.h"
#include "parvio/valuechange.h"
#include "parvio/printlines.h"
