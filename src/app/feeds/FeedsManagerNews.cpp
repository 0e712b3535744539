// The News tab's feeds read into rows: top stories, one article, bulletins and the weather.
#include "app/feeds/FeedsManager.h"
#include "app/feeds/FeedLimits.h"
#include "app/feeds/FeedText.h"
#include "app/screen/ContentController.h"
#include "app/shell/MainSwf.h"
#include "platform/xml/XmlDocument.h"
#include "toolkit/utils/date/DateTimeFormat.h"

#include <QDateTime>

namespace fenmark {

namespace {

using feedtext::orEmpty;
using feedtext::urlUnescape;

const QString NEWS = QStringLiteral("news");
// Names the article request only on the error path; a successful read is sent to the controller as
// "newsArticle" instead.
const QString ARTICLE = QStringLiteral("readNewsArticle");
const QString BULLETINS = QStringLiteral("bulletins");
const QString WEATHER = QStringLiteral("weather");


// A document with no root gives an empty list, so callers handle it exactly like a root with no
// matching children.
std::vector<rt::XmlElement> childrenOf(const rt::XmlDocument& doc, const char* local) {
    const rt::XmlElement root = doc.root();
    return root ? root.children(rt::XmlName::any(local)) : std::vector<rt::XmlElement>();
}

// Fields are taken by position among the like-named children of all items together: the i-th
// row gets the i-th such element, so an item missing one shifts the later ones up.
std::vector<rt::XmlElement> pooled(const std::vector<rt::XmlElement>& items, const char* local) {
    std::vector<rt::XmlElement> out;
    for (const rt::XmlElement& item : items)
        for (const rt::XmlElement& e : item.children(rt::XmlName::none(local)))
            out.push_back(e);
    return out;
}

// Pools can be shorter than the list of items, so an index past the end yields an empty string
// rather than reading out of range. With three items and two pooled thumbnails, index 2 takes this
// path.
QString textAt(const std::vector<rt::XmlElement>& list, size_t i) {
    return i < list.size() ? orEmpty(list[i].text()) : QString(QLatin1String(""));
}

QString attributeAt(const std::vector<rt::XmlElement>& list, size_t i, const char* name) {
    return i < list.size() ? orEmpty(list[i].attribute(name)) : QString(QLatin1String(""));
}



} // namespace

// Builds the rows from pools of like-named fields and caches them in _newsArray. When the document
// has no items the cache is left as it was and shown again, and the error path runs only if
// nothing has been cached yet.
void FeedsManager::_readNews(const rt::XmlDocument& doc) {
    std::vector<rt::XmlElement> items = childrenOf(doc, "item");
    // Capping comes before pooling, so fields are gathered only from the items that will get a
    // row.
    FeedLimits::capRows(items);
    if (items.empty()) {
        if (!_newsArray.isEmpty())
            controller()->updateContent(_newsArray, NEWS);
        else
            _errorXMLMangager(NEWS);
        return;
    }
    const auto titles = pooled(items, "title");
    const auto descriptions = pooled(items, "description");
    const auto links = pooled(items, "link");
    const auto dates = pooled(items, "pubDate");
    const auto texts = pooled(items, "text");
    const auto thumbs = pooled(items, "media_thumbnail");
    const auto guids = pooled(items, "guid");

    // Last item first: the screen walks the list from its end, so the first item is the top story.
    FeedRows rows;
    rows.reserve(qsizetype(items.size()));
    // The index is unsigned, so it is tested and then decremented in the condition: three items
    // give 2, 1, 0 and the loop ends before the body could see a wrapped value.
    for (size_t i = items.size(); i-- > 0;) {
        const QString thumb = _absoluteUrl(attributeAt(thumbs, i, "url"));
        // Values in a row are told apart by position alone, so adding or moving one changes what
        // every reader of the row gets. The thumbnail address deliberately fills two neighbouring
        // places, 5 and 6, with the guid after them at 7.
        rows.append(fenmark::FeedRow{FeedLimits::title(textAt(titles, i)), FeedLimits::body(textAt(descriptions, i)),
                                     _absoluteUrl(textAt(links, i)), FeedLimits::name(textAt(dates, i)),
                                     FeedLimits::body(textAt(texts, i)), thumb, thumb, textAt(guids, i)});
    }
    // The rows are moved into the cache first and the controller is then given the member, since
    // the local list no longer holds them.
    _newsArray = std::move(rows);
    controller()->updateContent(_newsArray, NEWS);
}

// Reads a single article and keeps no copy of it, so a document without items goes straight to the
// error path with no earlier article to fall back on.
void FeedsManager::_readNewsArticle(const rt::XmlDocument& doc) {
    const std::vector<rt::XmlElement> items = childrenOf(doc, "item");
    if (items.empty()) {
        _errorXMLMangager(ARTICLE);
        return;
    }
    // Only the first item is used; further ones are ignored. Its fields are read directly from it,
    // so no pooling by position is involved.
    const rt::XmlElement item = items.front();
    // An article without a picture is shown as its text alone.
    const rt::XmlElement media = item.child(rt::XmlName::none("media_content"));
    const QString picture = media ? _absoluteUrl(orEmpty(media.attribute("url"))) : QString(QLatin1String(""));
    // The text is unescaped before it goes through FeedLimits::body, so the limit is applied to
    // the decoded characters and cannot cut an escape sequence in two.
    const fenmark::FeedRow row{FeedLimits::title(orEmpty(item.childText(rt::XmlName::none("title")))),
                               FeedLimits::body(urlUnescape(orEmpty(item.childText(rt::XmlName::none("text"))))),
                               picture, FeedLimits::name(orEmpty(item.childText(rt::XmlName::none("pubDate"))))};
    controller()->updateSubScreenContent(FeedRows{row}, QStringLiteral("newsArticle"));
}

// Follows the same cache-or-error path as the news when no bulletins arrive, using
// _bulletinsArray.
void FeedsManager::_readBulletins(const rt::XmlDocument& doc) {
    std::vector<rt::XmlElement> bulletins = childrenOf(doc, "bulletin");
    FeedLimits::capRows(bulletins);
    if (bulletins.empty()) {
        if (!_bulletinsArray.isEmpty())
            controller()->updateContent(_bulletinsArray, BULLETINS);
        else
            _errorXMLMangager(BULLETINS);
        return;
    }
    const MainSwf* shell = docClass();
    FeedRows rows;
    rows.reserve(qsizetype(bulletins.size()));
    // Walking from the last and prepending each row leaves them in document order: A, B, C is
    // built as C, then B C, then A B C. This is the opposite of the news rows, which are appended
    // and so end up reversed.
    for (auto it = bulletins.crbegin(); it != bulletins.crend(); ++it) {
        // Without a shell there is nothing to convert the stamp, so the date stays invalid and the
        // bulletin is still listed, with an empty date line.
        const QDateTime when = shell ? shell->convertLeaderboardDate(it->attribute("timestamp")) : QDateTime();
        // An unreadable stamp shows no date: formatting an invalid date would print the phone's now.
        const QString line = when.isValid() ? DateTimeFormat::formatDate(when, QStringLiteral("ddd dd mmm yyyy")) +
                                                  QLatin1Char(' ') +
                                                  DateTimeFormat::formatTime(when, QStringLiteral("HH:mm:ss")) +
                                                  QStringLiteral(" BST")
                                            : QString(QLatin1String(""));
        rows.prepend(fenmark::FeedRow{FeedLimits::body(orEmpty(it->text())), line});
    }
    _bulletinsArray = std::move(rows);
    controller()->updateContent(_bulletinsArray, BULLETINS);
}

// Temperatures, forecast, icon and wind are pooled by position like the news fields, while the
// timestamp is read from the report itself. An empty document shows the cached _weatherArray
// again, or the error if there is none.
void FeedsManager::_readWeather(const rt::XmlDocument& doc) {
    std::vector<rt::XmlElement> reports = childrenOf(doc, "Weather");
    FeedLimits::capRows(reports);
    if (reports.empty()) {
        if (!_weatherArray.isEmpty())
            controller()->updateContent(_weatherArray, WEATHER);
        else
            _errorXMLMangager(WEATHER);
        return;
    }
    const auto day = pooled(reports, "DayTempCelcius");
    const auto night = pooled(reports, "NightTempCelcius");
    const auto forecast = pooled(reports, "Forecast");
    const auto icon = pooled(reports, "Icon");
    const auto wind = pooled(reports, "Windspeed");
    const MainSwf* shell = docClass();
    FeedRows rows;
    rows.reserve(qsizetype(reports.size()));
    // Counting down and prepending keeps the reports in document order, as with the bulletins.
    for (size_t i = reports.size(); i-- > 0;) {
        // The date is stored in the row as a QDateTime, not as text, so a reader of the row must
        // be ready for an invalid one when there is no shell.
        const QDateTime when = shell ? shell->convertWeatherDate(reports[i].attribute("timestamp")) : QDateTime();
        rows.prepend(fenmark::FeedRow{when, FeedLimits::name(textAt(day, i)), FeedLimits::name(textAt(night, i)),
                                      FeedLimits::title(textAt(forecast, i)), FeedLimits::name(textAt(icon, i)),
                                      FeedLimits::name(textAt(wind, i))});
    }
    _weatherArray = std::move(rows);
    controller()->updateContent(_weatherArray, WEATHER);
}

} // namespace fenmark
