/*
 * Defines four Qt logging categories, whose name strings the filter rules match.
 */
#include "util/log_categories.h"

Q_LOGGING_CATEGORY(dbLog, "velmora.db")
Q_LOGGING_CATEGORY(servicesLog, "velmora.services")
Q_LOGGING_CATEGORY(printLog, "velmora.print")
Q_LOGGING_CATEGORY(uiLog, "velmora.ui")
