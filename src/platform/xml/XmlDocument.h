#pragma once
#include "platform/xml/XmlElement.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace rt {

// Parses feed bytes with pugixml. Standard entities and character references only: no DTD, no
// custom entity expansion. A parse error is reported, never thrown.
class XmlDocument {
public:
    XmlDocument();
    XmlDocument(XmlDocument &&) noexcept;
    XmlDocument &operator=(XmlDocument &&) noexcept;
    ~XmlDocument();

    // False, with error() and errorOffset() set, when the bytes are not a well-formed document.
    bool parse(const QByteArray &bytes);

    // When textsPadded(), every name and value of the parsed document lies in one buffer that
    // ends in this many zero bytes: a reader may load that many bytes from any of them at once.
    // Documents whose encoding had to be converted are not padded.
    static constexpr size_t TEXT_PADDING = 16;
    bool textsPadded() const { return padded_; }

    bool ok() const { return ok_; }
    const QString &error() const { return error_; }
    qint64 errorOffset() const { return errorOffset_; }
    // The document element; null when parsing failed.
    XmlElement root() const;
    const pugi::xml_document &document() const { return *doc_; }
    // The parsed document, for a reader whose results point into its texts: they stay valid while
    // the pointer is held, whatever this object parses next.
    std::shared_ptr<const pugi::xml_document> shared() const { return doc_; }

private:
    std::shared_ptr<pugi::xml_document> doc_;
    bool ok_ = false;
    bool padded_ = false;
    QString error_;
    qint64 errorOffset_ = -1;
};

} // namespace rt
