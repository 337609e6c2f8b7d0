#pragma once

#include <QLoggingCategory>

// One logging category per layer, so that what each layer says can be turned on or off by itself
// (QT_LOGGING_RULES="velmora.db.info=false"). A layer logs under its own category only.
Q_DECLARE_LOGGING_CATEGORY(dbLog)       // "velmora.db": the database provider and its thread
Q_DECLARE_LOGGING_CATEGORY(servicesLog) // "velmora.services": services, files written and read
Q_DECLARE_LOGGING_CATEGORY(printLog)    // "velmora.print": the pages for PDF and printer
Q_DECLARE_LOGGING_CATEGORY(uiLog)       // "velmora.ui": screens, their states, widgets, start-up
