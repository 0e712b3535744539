#pragma once
#include "player/controller/StreamDescriptionParser.h"
#include "platform/media/StreamSet.h"

#include <memory>

namespace fenmark::player {

// Reads a SMIL description of a multi-bitrate set. Our subset of SMIL (the root may be in the
// SMIL namespace or in none):
//
//   <smil>
//     <head><meta base="rtmp://media.example.net:1935/ondemand/"/></head>
//     <body>
//       <switch dur="10s">                           dur (seconds, "s" optional): the set's length
//         <video src="mbr/clip_300" system-bitrate="300000" width="320" height="180"/>
//         ...                                        one video per rendition; bit rate in bit/s
//       </switch>
//     </body>
//   </smil>
//
// The base gives the protocol (rtmp family) and the host name host[:port]/application; each
// src is a stream name in that application. A description without a usable base or without a
// rendition is error 15, as is one that is not well-formed.
class SmilParser : public StreamDescriptionParser {
public:
    const QString& hostName() const { return hostName_; }
    const QString& protocol() const { return protocol_; }
    // Renditions lowest bit rate first; null before a successful parse.
    std::shared_ptr<const rt::StreamSet> dsi() const { return dsi_; }

protected:
    int read(const rt::XmlDocument& doc, QString& why) override;
    void reset() override;
    const char* logName() const override { return "SmilParser"; }

private:
    QString hostName_, protocol_;
    std::shared_ptr<const rt::StreamSet> dsi_;
};

} // namespace fenmark::player
