#!/usr/bin/env python3
"""Writes lang/res001/xrc/monitor.xrc, the pages of the drive-monitor sheet, from
the control tables below. Run it after changing them and commit what it writes."""
import textwrap
out=[]
def w(s): out.append(s)
def item(obj, flag="wxALIGN_CENTER_VERTICAL", border=None, option=None, indent=""):
    s=indent+'<object class="sizeritem">\n'
    if option: s+=indent+f'  <option>{option}</option>\n'
    if flag: s+=indent+f'  <flag>{flag}</flag>\n'
    if border is not None: s+=indent+f'  <border>{border}</border>\n'
    s+=textwrap.indent(obj, indent+"  ")+"\n"+indent+"</object>"
    return s
def static(label, name=None):
    n=f' name="{name}"' if name else ''
    return f'<object class="wxStaticText"{n}>\n  <label>{label}</label>\n</object>'
def unknown(name, size):
    return f'<object class="unknown" name="{name}">\n  <size>{size}</size>\n</object>'
def flex(cols, items, vgap=4, hgap=8, growable=None):
    g=f'\n  <growablecols>{growable}</growablecols>' if growable is not None else ''
    return f'<object class="wxFlexGridSizer">\n  <cols>{cols}</cols>\n  <vgap>{vgap}</vgap>\n  <hgap>{hgap}</hgap>{g}\n'+"\n".join(textwrap.indent(i,"  ") for i in items)+"\n</object>"
def box(label, orient, items):
    return f'<object class="wxStaticBoxSizer">\n  <orient>{orient}</orient>\n  <label>{label}</label>\n'+"\n".join(textwrap.indent(i,"  ") for i in items)+"\n</object>"
def boxsizer(orient, items):
    return f'<object class="wxBoxSizer">\n  <orient>{orient}</orient>\n'+"\n".join(textwrap.indent(i,"  ") for i in items)+"\n</object>"
def button(name,label):
    return f'<object class="wxButton" name="{name}">\n  <label>{label}</label>\n</object>'
def panel(name, comment, sizer):
    return f'  <!-- {comment} -->\n  <object class="wxPanel" name="{name}">\n'+textwrap.indent(sizer,"    ")+"\n  </object>"

# ---- I/O page 12288 ----
X=[(12101,12121,12141,12161),(12102,12122,12142,12162),(12103,12123,12143,12163),(12104,12124,12144,12164),
   (12105,12125,12145,12165),(12106,12126,12146,12166),(12107,12127,12147,12167),(12108,12128,12148,12168),
   (12109,12129,12149,12169),(12110,12130,12150,12172),(12113,12133,12153,12173),(12111,12131,12151,12170),
   (12112,12132,12152,12171)]
Y=[(12181,12201,12221,12241),(12182,12202,12222,12242),(12183,12203,12223,12243),(12184,12204,12224,12244),
   (12185,12205,12225,12245),(12186,12206,12226,12247),(12187,12207,12227,12248),(12188,12208,12228,12249),
   (12189,12209,12229,12250),(12190,12210,12230,12251),(12191,12211,12231,12246)]
def io_side(label, rows, prefix):
    cells=[item(static(""),flag=None), item(static("Terminal")), item(static("Function")), item(static("Contact"))]
    for n,(lamp,cap,fn,ct) in enumerate(rows,1):
        cells.append(item(f'<object class="wxStaticBitmap" name="{lamp}">\n  <bitmap>memory:res/bitmap/10430.png</bitmap>\n</object>', flag="wxALIGN_CENTER"))
        cells.append(item(static(f"{prefix}{n}", cap)))
        cells.append(item(unknown(fn,"190,22"), flag="wxEXPAND"))
        cells.append(item(unknown(ct,"60,22")))
    return box(label,"wxVERTICAL",[item(flex(4,cells,vgap=3,hgap=6,growable=2),flag="wxALL|wxEXPAND",border=6,option=1)])
io=boxsizer("wxHORIZONTAL",[item(io_side("Input terminals",X,"X"),flag="wxALL|wxEXPAND",border=8,option=1),
                            item(io_side("Output terminals",Y,"Y"),flag="wxTOP|wxRIGHT|wxBOTTOM|wxEXPAND",border=8,option=1)])
# ---- system page 12289 ----
SYS=[("Main CPU version",2433,12260),("Keypad version",2435,12261),("Option card",2614,2615),("Model",2436,12262),
     ("Run command from",2438,13310),("Speed command from",2439,13320),("Run time (h)",2440,12281),
     ("Power-on time (h)",2441,12282),("Cooling fan run time (h)",2442,12283),("Number of starts",2772,12289),
     ("Input energy (kWh)",2444,12290),("DC link capacitor (%)",2445,12284),("Largest current (A)",2446,12285),
     ("Drive temperature (deg C)",2447,12286),("Heat sink temperature (deg C)",2773,2774),
     ("Converter: input power (kW)",2450,12291),("Converter: input current (A)",2768,2769),
     ("Converter: input voltage (V)",2453,12294),("Converter: heat sink (deg C)",2770,2771)]
def sys_group(label, rows):
    cells=[]
    for text,lab,val in rows:
        cells.append(item(static(text,lab)))
        cells.append(item(f'<object class="wxStaticText" name="{val}">\n  <style>wxBORDER_SUNKEN|wxST_NO_AUTORESIZE</style>\n  <size>170,-1</size>\n  <label></label>\n</object>',flag="wxEXPAND"))
    return box(label,"wxVERTICAL",[item(flex(2,cells,vgap=6,hgap=10,growable=1),flag="wxALL|wxEXPAND",border=6)])
left=boxsizer("wxVERTICAL",[item(sys_group("Drive",SYS[:6]),flag="wxEXPAND"),
                            item(sys_group("Converter",SYS[15:]),flag="wxTOP|wxEXPAND",border=8)])
right=boxsizer("wxVERTICAL",[item(sys_group("Operation",SYS[6:15]),flag="wxEXPAND")])
system=boxsizer("wxHORIZONTAL",[item(left,flag="wxALL|wxEXPAND",border=8,option=1),
                                item(right,flag="wxTOP|wxRIGHT|wxBOTTOM|wxEXPAND",border=8,option=1)])
# ---- alarm page 12290 ----
cur=[]
for r in range(5):
    cur.append(item(static(f"Alarm {r+1}",2450+r)))
    cur.append(item(unknown(13400+r,"230,20"),flag="wxEXPAND"))
cur.append(item(static("Alarm count")))
cur.append(item(unknown(2449,"60,22")))
hist=[]
names=["Latest"]+[f"{k} before" for k in range(1,10)]
for k in range(10):
    hist.append(item(static(names[k],2455+k)))
    hist.append(item(unknown(13410+k,"230,20"),flag="wxEXPAND"))
leftA=boxsizer("wxVERTICAL",[
    item(box("Current alarm","wxVERTICAL",[item(flex(2,cur,vgap=4,hgap=8,growable=1),flag="wxALL|wxEXPAND",border=6)]),flag="wxEXPAND"),
    item(box("Alarm history","wxVERTICAL",[item(flex(2,hist,vgap=4,hgap=8,growable=1),flag="wxALL|wxEXPAND",border=6)]),flag="wxTOP|wxEXPAND",border=8)])
choice='<object class="wxChoice" name="11030">\n  <content>\n    <item>Latest alarm</item>\n    <item>1 alarm before</item>\n    <item>2 alarms before</item>\n    <item>3 alarms before</item>\n  </content>\n  <selection>0</selection>\n</object>'
buttons=boxsizer("wxHORIZONTAL",[item(button(13450,"&amp;Reset alarm"),flag=None),
                                 item(button(13451,"Clear &amp;history"),flag="wxLEFT",border=6),
                                 '<object class="spacer">\n  <option>1</option>\n  <size>0,0</size>\n</object>',
                                 item(button(13452,"&amp;Print..."),flag="wxLEFT",border=6),
                                 item(button(2592,"Save as &amp;CSV..."),flag="wxLEFT",border=6)])
rightA=boxsizer("wxVERTICAL",[
    item(box("Data recorded with the alarm","wxVERTICAL",[
        item(boxsizer("wxHORIZONTAL",[item(static("&amp;Alarm")),item(choice,flag="wxLEFT|wxALIGN_CENTER_VERTICAL",border=8)]),flag="wxALL",border=6),
        item(unknown(11029,"470,260"),flag="wxLEFT|wxRIGHT|wxBOTTOM|wxEXPAND",border=6,option=1)]),flag="wxEXPAND",option=1),
    item(buttons,flag="wxTOP|wxEXPAND",border=8)])
alarm=boxsizer("wxHORIZONTAL",[item(leftA,flag="wxALL|wxEXPAND",border=8),
                               item(rightA,flag="wxTOP|wxRIGHT|wxBOTTOM|wxEXPAND",border=8,option=1)])

doc='''<?xml version="1.0" encoding="UTF-8"?>
<!-- The pages of the drive-monitor sheet: I/O terminals (12288), system
     data (12289) and alarm history (12290). The colour statics and edits,
     and the item table of the alarm page (11029), are the program's own
     controls, put in place of the "unknown" objects. Generated by
     lang/res001/tools/make_monitor_xrc.py; change that and run it again. -->
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
'''+panel(12288,"I/O terminals: lamp, caption, function and contact of X1-X13 and Y1-Y11",io)+"\n"+panel(12289,"System data: a label and a value per entry",system)+"\n"+panel(12290,"Alarm history",alarm)+"\n</resource>\n"
import sys
import os
open(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "xrc", "monitor.xrc"), "w").write(doc)
