#pragma once
#include "platform/xml/XmlName.h"

#include <QString>
#include <pugixml.hpp>
#include <vector>

namespace rt {

// A light view of an element in a parsed document: namespace-aware matching through the xmlns
// attributes in scope, and text accessors. Valid while its XmlDocument lives.
class XmlElement {
public:
    static constexpr const char *XML_NAMESPACE = "http://www.w3.org/XML/1998/namespace";

    XmlElement() = default;
    explicit XmlElement(pugi::xml_node node)
        : node_(node.type() == pugi::node_element ? node : pugi::xml_node()) {}

    bool isNull() const { return !node_; }
    explicit operator bool() const { return bool(node_); }
    pugi::xml_node node() const { return node_; }

    QString name() const { return QString::fromUtf8(node_.name()); } // as written, with its prefix
    QString localName() const;
    QString prefix() const;
    // The namespace of the element; empty for none. False from resolve when the prefix is undeclared.
    QString namespaceUri() const;
    bool resolveNamespace(QByteArray &uri) const;

    bool is(const XmlName &n) const;
    XmlElement parent() const { return XmlElement(node_.parent()); }
    XmlElement child(const XmlName &n) const;
    std::vector<XmlElement> children(const XmlName &n) const;
    std::vector<XmlElement> children() const;

    // The element's own character data (text and CDATA pieces joined), not that of descendants.
    QString text() const;
    // The text of the first matching child; a null string when there is none.
    QString childText(const XmlName &n) const;

    bool hasAttribute(const char *qualifiedName) const { return bool(node_.attribute(qualifiedName)); }
    // By the name as written; a null string when absent.
    QString attribute(const char *qualifiedName) const;
    // By local name and namespace: attributes without a prefix are in no namespace.
    QString attribute(const XmlName &n) const;

    // The namespace bound to the prefix (empty prefix: the default namespace) in scope at node.
    static bool lookupNamespace(pugi::xml_node node, const char *prefix, size_t prefixLength,
                                QByteArray &uri);

private:
    pugi::xml_node node_;
};

} // namespace rt
