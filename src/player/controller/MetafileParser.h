#pragma once
#include "player/controller/StreamDescriptionParser.h"

namespace fenmark::player {

// Reads the delivery network's stream metafile, which names the server and the stream of one
// source. Our format (no namespace; unknown elements are ignored):
//
//   <streamMetafile version="1">
//     <host>media.example.net:1935/ondemand</host>  host[:port]/application, required
//     <stream>folder/clip</stream>                  stream name in the application, required
//     <protocol>rtmp</protocol>                     rtmp, rtmpt, rtmpe, rtmpte or a comma list; optional
//     <live>true</live>                             optional, "true" or "false"
//     <connectAuth>auth=abc</connectAuth>           connection authentication text, optional
//     <playAuth>auth=abc</playAuth>                 play authentication text, optional
//   </streamMetafile>
//
// Anything else, or a required element missing or malformed, is error 18.
class MetafileParser : public StreamDescriptionParser {
public:
    const QString& hostName() const { return hostName_; }
    const QString& streamName() const { return streamName_; }
    const QString& protocol() const { return protocol_; } // empty when not given
    bool isLive() const { return isLive_; }
    const QString& connectAuthParams() const { return connectAuth_; }
    const QString& playAuthParams() const { return playAuth_; }

protected:
    int read(const rt::XmlDocument& doc, QString& why) override;
    void reset() override;
    const char* logName() const override { return "MetafileParser"; }

private:
    QString hostName_, streamName_, protocol_, connectAuth_, playAuth_;
    bool isLive_ = false;
};

} // namespace fenmark::player
