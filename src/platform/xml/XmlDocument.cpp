#include "platform/xml/XmlDocument.h"

namespace rt {

XmlDocument::XmlDocument() : doc_(std::make_shared<pugi::xml_document>()) {}
XmlDocument::XmlDocument(XmlDocument &&) noexcept = default;
XmlDocument &XmlDocument::operator=(XmlDocument &&) noexcept = default;
XmlDocument::~XmlDocument() = default;

bool XmlDocument::parse(const QByteArray &bytes) {
    if (doc_.use_count() > 1) // someone still reads the last one
        doc_ = std::make_shared<pugi::xml_document>();
    else
        doc_->reset();
    ok_ = false;
    error_.clear();
    errorOffset_ = -1;
    pugi::xml_parse_result r =
        doc_->load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_auto);
    if (!r) {
        error_ = QStringLiteral("XML parse error: %1 at offset %2")
                     .arg(QString::fromUtf8(r.description()))
                     .arg(r.offset);
        errorOffset_ = r.offset;
        doc_->reset();
        return false;
    }
    int roots = 0;
    for (pugi::xml_node n = doc_->first_child(); n; n = n.next_sibling())
        roots += n.type() == pugi::node_element;
    if (roots != 1) {
        // pugixml takes fragments; a feed has exactly one document element.
        error_ = roots == 0 ? QStringLiteral("XML parse error: no root element")
                            : QStringLiteral("XML parse error: more than one root element");
        doc_->reset();
        return false;
    }
    ok_ = true;
    return true;
}

XmlElement XmlDocument::root() const {
    return ok_ ? XmlElement(doc_->document_element()) : XmlElement();
}

} // namespace rt
