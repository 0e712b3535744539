#pragma once
#include <QImage>

namespace fenmark::course_pictures {

// The built-in pictures of the Course tab, painted in code so they scale with nothing downloaded.
QImage holePicture(int hole);  // 420 x 250, tee on the left, green on the right; 1 to 18
QImage courseAerial();         // 460 x 300, the whole links from above
QImage linkLogo(int which);    // 110 x 110: 0 the app, 1 the web site, 2 like, 3 follow
QImage patronsStrip();         // 440 x 55, the patrons' names

} // namespace fenmark::course_pictures
