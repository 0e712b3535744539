#include "platform/xml/XmlDocument.h"

#include <cstdint>
#include <cstring>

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
    padded_ = false;
    error_.clear();
    errorOffset_ = -1;
    // The library parses a copy in place either way; this copy is ours, with zero bytes after it,
    // and the document owns it from here on (also when the parse fails).
    const size_t size = size_t(bytes.size());
    char *buffer = static_cast<char *>(pugi::get_memory_allocation_function()(size + TEXT_PADDING));
    if (!buffer) {
        error_ = QStringLiteral("XML parse error: out of memory");
        return false;
    }
    std::memcpy(buffer, bytes.constData(), size);
    std::memset(buffer + size, 0, TEXT_PADDING);
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(buffer), end = begin + size;
    pugi::xml_parse_result r =
        doc_->load_buffer_inplace_own(buffer, size, pugi::parse_default, pugi::encoding_auto);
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
    // A converted document lives in a buffer of the library's own (made while ours still lived,
    // so it never overlaps ours) and its texts are not padded.
    const std::uintptr_t name = reinterpret_cast<std::uintptr_t>(doc_->document_element().name());
    padded_ = name >= begin && name < end;
    return true;
}

XmlElement XmlDocument::root() const {
    return ok_ ? XmlElement(doc_->document_element()) : XmlElement();
}

} // namespace rt
