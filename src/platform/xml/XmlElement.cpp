/*
 * Finds elements and attributes by local name and namespace in a pugixml tree, which itself knows
 * names only as written. A name is split at its colon, the cheap comparison of the local part
 * comes first, and the prefix is resolved through the enclosing elements only after that matched.
 * Single lookups take the first match in document order. Both attribute lookups and the child text
 * lookup return a null string for absent and an empty one for present but empty.
 */
#include "platform/xml/XmlElement.h"

#include <cstring>

namespace rt {

namespace {

// Splits "p:local" without allocating.
struct QName {
    const char *prefix;
    size_t prefixLength;
    const char *local;
};

// "dc:date" gives prefix length 2 and local "date"; "date" gives length 0 with both pointers at
// its start. The pointers lead into the given name, and the prefix has no terminator of its own,
// so it must be read with its length.
QName split(const char *name) {
    const char *colon = std::strchr(name, ':');
    if (!colon)
        return QName{name, 0, name};
    return QName{name, size_t(colon - name), colon + 1};
}

bool matchesNamespace(pugi::xml_node scope, const QName &q, const XmlName &n, bool isAttribute) {
    // Decided before any lookup, so a name with an undeclared prefix still matches in this mode.
    if (n.mode == XmlName::AnyNamespace)
        return true;
    QByteArray uri;
    if (isAttribute && q.prefixLength == 0)
        uri.clear(); // unprefixed attributes never take the default namespace
    else if (!XmlElement::lookupNamespace(scope, q.prefix, q.prefixLength, uri))
        return false;
    return n.mode == XmlName::NoNamespace ? uri.isEmpty() : uri == n.uri;
}

} // namespace

bool XmlElement::lookupNamespace(pugi::xml_node node, const char *prefix, size_t len, QByteArray &uri) {
    // The XML namespaces standard binds this prefix without a declaration.
    if (len == 3 && std::strncmp(prefix, "xml", 3) == 0) {
        uri = XML_NAMESPACE;
        return true;
    }
    // Climbs from the inside out, so the nearest declaration wins, and ends at the document node,
    // which is not an element.
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent()) {
        for (pugi::xml_attribute a : n.attributes()) {
            const char *an = a.name();
            if (std::strncmp(an, "xmlns", 5) != 0)
                continue;
            // The final test demands the whole prefix: for "dc", "xmlns:dc" ends at index 8, while
            // "xmlns:dcterms" has a 't' there and is refused.
            const bool match =
                len == 0 ? an[5] == '\0'
                         : an[5] == ':' && std::strncmp(an + 6, prefix, len) == 0 && an[6 + len] == '\0';
            if (match) {
                // An empty value counts as found: xmlns="" cancels a default namespace declared
                // further out.
                uri = QByteArray(a.value());
                return true;
            }
        }
    }
    uri.clear();
    return len == 0; // no default declaration in scope: no namespace; an undeclared prefix: unresolved
}

QString XmlElement::localName() const {
    return QString::fromUtf8(split(node_.name()).local);
}

QString XmlElement::prefix() const {
    QName q = split(node_.name());
    return QString::fromUtf8(q.prefix, qsizetype(q.prefixLength));
}

bool XmlElement::resolveNamespace(QByteArray &uri) const {
    if (!node_) {
        uri.clear();
        return false;
    }
    QName q = split(node_.name());
    return lookupNamespace(node_, q.prefix, q.prefixLength, uri);
}

// Empty both for no namespace and for an undeclared prefix; resolveNamespace() tells them apart.
QString XmlElement::namespaceUri() const {
    QByteArray uri;
    resolveNamespace(uri);
    return QString::fromUtf8(uri);
}

bool XmlElement::is(const XmlName &n) const {
    if (!node_)
        return false;
    QName q = split(node_.name());
    if (std::strcmp(q.local, n.local.constData()) != 0)
        return false;
    return matchesNamespace(node_, q, n, false);
}

XmlElement XmlElement::child(const XmlName &n) const {
    for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && XmlElement(c).is(n))
            return XmlElement(c);
    return {};
}

std::vector<XmlElement> XmlElement::children(const XmlName &n) const {
    std::vector<XmlElement> out;
    for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && XmlElement(c).is(n))
            out.emplace_back(c);
    return out;
}

std::vector<XmlElement> XmlElement::children() const {
    std::vector<XmlElement> out;
    for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            out.emplace_back(c);
    return out;
}

QString XmlElement::text() const {
    QByteArray bytes;
    for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            bytes += c.value();
    return QString::fromUtf8(bytes);
}

QString XmlElement::childText(const XmlName &n) const {
    XmlElement c = child(n);
    if (c.isNull())
        return QString();
    QString t = c.text();
    // Empty text may convert to a null string, which callers would take for a missing child.
    return t.isNull() ? QStringLiteral("") : t;
}

QString XmlElement::attribute(const char *qualifiedName) const {
    pugi::xml_attribute a = node_.attribute(qualifiedName);
    if (!a)
        return QString();
    QString v = QString::fromUtf8(a.value());
    return v.isNull() ? QStringLiteral("") : v;
}

QString XmlElement::attribute(const XmlName &n) const {
    for (pugi::xml_attribute a : node_.attributes()) {
        QName q = split(a.name());
        if (std::strcmp(q.local, n.local.constData()) != 0)
            continue;
        if (q.prefixLength == 5 && std::strncmp(q.prefix, "xmlns", 5) == 0)
            continue; // declarations are not attributes of the document's vocabulary
        if (matchesNamespace(node_, q, n, true)) {
            QString v = QString::fromUtf8(a.value());
            return v.isNull() ? QStringLiteral("") : v;
        }
    }
    return QString();
}

} // namespace rt
