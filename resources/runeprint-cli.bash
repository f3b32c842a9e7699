# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for runeprint-cli                                    -*- shell-script -*-

_runeprint_cli()
{
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        --png)
            _filedir '@(png|PNG)'
            return
            ;;
        --jpg)
            _filedir '@(jp?(e)g|JP?(E)G)'
            return
            ;;
        --bmp)
            _filedir '@(bmp|BMP)'
            return
            ;;
        --image)
            _filedir '@(png|jp?(e)g|bmp|PNG|JP?(E)G|BMP)'
            return
            ;;
        --svg)
            _filedir '@(svg|SVG)'
            return
            ;;
        --html)
            _filedir '@(htm?(l)|HTM?(L))'
            return
            ;;
        --ansi)
            _filedir '@(ans|ANS)'
            return
            ;;
        --ascii)
            _filedir
            return
            ;;
        --out-dir | -!(-*)o)
            _filedir -d
            return
            ;;
        --formats | -!(-*)t)
            # A comma-separated list: complete its last entry from the results not yet listed,
            # and leave room for another.
            local listed="" format left=()
            [[ $cur == *,* ]] && listed=${cur%,*},
            for format in png jpg bmp svg html ans txt; do
                [[ ,$listed == *,$format,* ]] || left+=("$format")
            done
            COMPREPLY=($(compgen -P "$listed" -W '${left[@]}' -- "${cur##*,}"))
            compopt -o nospace
            return
            ;;
        --font-size | -!(-*)f)
            COMPREPLY=($(compgen -W '6 8 12 16 20 32 Smallest Smaller Medium Bigger Biggest
                Enormous' -- "$cur"))
            return
            ;;
        --background | -!(-*)b)
            COMPREPLY=($(compgen -W 'Black White Red Green Blue' -- "$cur"))
            return
            ;;
        --colors)
            COMPREPLY=($(compgen -W 'full 256 16 none' -- "$cur"))
            return
            ;;
        --cell-ratio)
            COMPREPLY=($(compgen -W '1/2' -- "$cur"))
            return
            ;;
        --characters | --width | --seed | --height | --size | --frame | --loops | -!(-*)[cw])
            return
            ;;
        --help | --version | -!(-*)[hv])
            return
            ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        # Taken from --help, so that the list follows the program's options.
        COMPREPLY=($(compgen -W '$(_parse_help "$1")' -- "$cur"))
        return
    fi

    # The pictures: the formats that Qt's image plug-ins read.
    _filedir '@(bmp|gif|jp?(e)g|png|tif?(f)|xpm|xbm|p[bgp]m|webp|tga|ico|icns|wbmp|BMP|GIF|JP?(E)G|PNG|TIF?(F)|XPM|XBM|P[BGP]M|WEBP|TGA|ICO|ICNS|WBMP)'
} &&
    complete -F _runeprint_cli runeprint-cli

# ex: filetype=sh
