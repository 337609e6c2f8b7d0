#pragma once

// What every run of the user interface shares (the application and the QML tests): the style,
// the locale and the fonts.
void setUpApplication();
