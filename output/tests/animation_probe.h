// An animation page played in headless Chromium on a clock of the test's
// own.  A probe page written beside it reads the page (Shift_JIS) into a
// frame whose setTimeout only queues its calls; once the page has loaded
// (its onLoad has run), the probe runs the queue in time order up to each
// asked time and notes the picture of the image `image_name` then.  What
// the page shows at a time is thus the page's own script's doing, however
// fast or loaded the machine is.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/shell.h"

namespace output_test {

// The command that starts Chromium, or "" when it is not installed.
inline std::string Chromium_Command() {
    for (const char* c : {"chromium", "chromium-browser"})
        if (!Run_Command(std::string("command -v ") + c).empty()) return c;
    return {};
}

// The last part of the image's address (URL-encoded) at each time, in ms
// after the page's load; empty when the probe did not run.
inline std::vector<std::string> Animation_Frames_At(const std::string& page, const std::string& image_name,
                                                    const std::vector<int>& ms) {
    const std::string chromium = Chromium_Command();
    if (chromium.empty()) return {};
    const std::size_t slash = page.find_last_of('/');
    const std::string folder = page.substr(0, slash), name = page.substr(slash + 1);
    std::string times;
    for (int t : ms) times += (times.empty() ? "" : ",") + std::to_string(t);
    const std::string probe = folder + "/animation_probe.html";
    const std::string html =
        "<html><body><div id=out></div><script>\n"
        "var times=[" + times + "];\n"
        "var x=new XMLHttpRequest();x.open('GET','" + name + "',false);\n"
        "x.overrideMimeType('text/html; charset=shift_jis');x.send();\n"
        "var f=document.createElement('iframe');document.body.appendChild(f);\n"
        "var w=f.contentWindow,d=w.document,now=0,q=[];\n"
        "d.open();\n"
        "w.setTimeout=function(code,ms){q.push({at:now+(ms||0),code:code});return q.length;};\n"
        "w.addEventListener('load',function(){setTimeout(run,0);});\n"
        "d.write(x.responseText);d.close();\n"
        "function run(){\n"
        " var o='';\n"
        " for(var k=0;k<times.length;k++){\n"
        "  for(;;){var b=-1;for(var i=0;i<q.length;i++)if(q[i].at<=times[k]&&(b<0||q[i].at<q[b].at))b=i;\n"
        "   if(b<0)break;var t=q.splice(b,1)[0];now=t.at;if(typeof t.code=='function')t.code();else w.eval(t.code);}\n"
        "  now=times[k];o+='['+w.document.images['" + image_name + "'].src.split('/').pop()+']';}\n"
        " document.getElementById('out').textContent=o;}\n"
        "</script></body></html>\n";
    if (!(std::ofstream(probe, std::ios::binary) << html)) return {};
    const std::string dom = Run_Command(chromium +
                                        " --headless --no-sandbox --disable-gpu --allow-file-access-from-files "
                                        "--virtual-time-budget=5000 --dump-dom 'file://" + probe + "' 2>/dev/null");
    const std::string open = "<div id=\"out\">";
    const std::size_t at = dom.find(open);
    if (at == std::string::npos) return {};
    std::vector<std::string> frames;
    for (std::size_t p = at + open.size(); p < dom.size() && dom[p] == '[';) {
        const std::size_t end = dom.find(']', p);
        if (end == std::string::npos) break;
        frames.push_back(dom.substr(p + 1, end - p - 1));
        p = end + 1;
    }
    return frames;
}

}  // namespace output_test
