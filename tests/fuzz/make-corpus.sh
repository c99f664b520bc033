#!/usr/bin/env bash
# Writes the seed corpus of the fuzz targets: small real files of each kind the
# readers meet (boards, slot and contact files, settings, registry entries, colour
# texts, pictures and a short clip, battery files and dictionaries, device commands
# and a scenario). Run again only to change the seeds; what
# fuzzing finds is added beside them, minimized.
# Usage: tests/fuzz/make-corpus.sh
set -euo pipefail
cd "$(dirname "$0")"
corpus=corpus
rm -rf "$corpus"
mkdir -p "$corpus"/{property_list,board_dictionary,board_files,colour_text,image_text,media_probe,notification_registry} \
  "$corpus"/{battery_information,device_commands,scenario_script}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ffmpeg -loglevel error -f lavfi -i color=c=0xF6DB94:s=8x8 -frames:v 1 "$work/tiny.png"
ffmpeg -loglevel error -f lavfi -i color=c=0x3366CC:s=8x8 -frames:v 1 "$work/tiny.jpg"
ffmpeg -loglevel error -f lavfi -i testsrc=s=32x32:r=5:d=0.4 -pix_fmt yuv420p -c:v libx264 -preset ultrafast "$work/clip.mp4" \
  || ffmpeg -loglevel error -f lavfi -i testsrc=s=32x32:r=5:d=0.4 -c:v mpeg4 "$work/clip.mp4"

python3 - "$corpus" "$work" <<'PY'
import base64, plistlib, sys, os
corpus, work = sys.argv[1], sys.argv[2]
png = open(os.path.join(work, 'tiny.png'), 'rb').read()
jpg = open(os.path.join(work, 'tiny.jpg'), 'rb').read()

def put(target, name, data):
    with open(os.path.join(corpus, target, name), 'wb') as f:
        f.write(data if isinstance(data, bytes) else data.encode())

video = {'name': '视频', 'uuid': '0C2B6A1E-5D7F-4C39-9A8B-1E2D3C4B5A69', 'x': '0', 'y': '0', 'w': '375.0', 'h': '812.0',
         'alpha': '1', 'backgroundColorStr': '0,0,0,1', 'videoUrl': 'file:///var/mobile/Media/nivora/video/beach.mp4',
         'haveVolume': '0'}
text = {'name': '文字', 'uuid': '9B1DEB4D-3B7D-4BAD-9BDD-2B0D7B3DCB6D', 'x': '20', 'y': '120', 'w': '300', 'h': '200',
        'alpha': '1', 'backgroundColorStr': '246,219,148,1.0', 'text': '周末愉快', 'fontSize': '14',
        'textColorStr': '53,53,53,1.0', 'textAlignment': '1', 'adjustsFontSizeToFitWidth': '0'}
picture = {'name': '图片', 'uuid': 'A1B2C3D4-0000-4000-8000-000000000001', 'x': '10', 'y': '10', 'w': '80', 'h': '80',
           'alpha': '0.5', 'image': base64.encodebytes(png).decode().replace('\n', '\r\n'), 'cornerRadius': '8'}
board = {'name': '周末', 'uuid': '6F9619FF-8B86-4D01-B42D-00CF4FC964FF', 'alpha': '1.0', 'borderWidth': '0',
         'borderColorStr': '0,0,0,1', 'backgroundColorStr': '242,242,242,0.0', 'items': [video, text, picture]}
contact = dict(board, name='8613800138000', items=[video])

xml = lambda v: plistlib.dumps(v, fmt=plistlib.FMT_XML)
binary = lambda v: plistlib.dumps(v, fmt=plistlib.FMT_BINARY)

put('property_list', 'board.xml', xml(board))
put('property_list', 'settings.bplist', binary({'NIVORA_CUSTOM_TYPE': '1', 'NIVORA_HOMESCREEN_NEEDREFRESH': '1', 'count': 3, 'ratio': 0.5, 'on': True}))
put('property_list', 'mixed.bplist', binary([b'\x00\x01', 1.5, -7, {'k': ['v']}]))
put('board_dictionary', 'board.xml', xml(board))
put('board_dictionary', 'board.bplist', binary(board))
put('board_files', 'library.xml', b'\x00' + xml([board, dict(board, name='备份', uuid='6F9619FF-8B86-4D01-B42D-00CF4FC96500')]))
put('board_files', 'home-slot.xml', b'\x01' + xml(board))
put('board_files', 'contacts.xml', b'\x02' + xml({'call_in': [contact], 'call_out': [dict(contact, name='10086')]}))
for i, colour in enumerate(['246,219,148,1.0', '255.0,255.0,255.0,0', '0,0,0', '#FF8800', 'F6DB94', '300,-4,1e9,2', '']):
    put('colour_text', f'colour-{i}.txt', colour)
put('image_text', 'png.base64', b'\x00' + base64.encodebytes(png).replace(b'\n', b'\r\n'))
put('image_text', 'jpeg.base64', b'\x00' + base64.b64encode(jpg))
put('image_text', 'raw.png', b'\x01' + png)
put('image_text', 'raw.jpg', b'\x02' + jpg)
put('media_probe', 'clip.mp4', open(os.path.join(work, 'clip.mp4'), 'rb').read())
entries = [{'observer': '<SpringBoard: 0x5581>', 'aSelector': 'receivedLockNoti', 'aName': 'ORLO_LOCK_NOTI'},
           {'observer': '<SpringBoard: 0x5582>', 'aSelector': 'batteryStateChanged', 'aName': 'noti_batteryStateChanged'}]
put('notification_registry', 'registry.xml', xml(entries))
put('notification_registry', 'registry.bplist', binary(entries))
put('battery_information', 'charging.txt', b'\x00state\tcharging\nlevel\t42\nadapter.current\t1100\n'
    b'adapter.description\tbaseline magnetic charger\nadapter.wireless\t1\nadapter.watts\t15\n')
put('battery_information', 'unplugged.txt', b'\x00state\tunplugged\nlevel\t100\n')
information = {'CurrentCapacity': 42, 'AdapterDetails': {'Current': 2100, 'Description': 'pd charger', 'IsWireless': False, 'Watts': 20}}
put('battery_information', 'information.xml', b'\x01' + xml(information))
put('battery_information', 'information.bplist', b'\x01' + binary(dict(information, CurrentCapacity=7.5)))
for name, words in [('tap', ['tap', '20', '120.5']), ('drag', ['drag', '10', '700', '10', '100', '0.5']), ('swipe', ['swipe', 'left']),
                    ('wait', ['wait', '1.5']), ('battery', ['battery', '42'])]:
    put('device_commands', name + '.txt', '\n'.join(words))
put('scenario_script', 'unlock.scenario', '# unlock and open the messaging app\nexpect-text 向上轻扫以解锁\nunlock\n'
    'open com.tencent.xin\nwait 0.5\nexpect-text "微信"\nexpect-pixel 20 20 251,251,251\nexpect-pixel 20.5 -3 100,100,100 3\n'
    'type "say \\"hi\\" \\\\ there"\nexpect-setting NIVORA_NIVORA_ENABLE 1\n')
PY
