# A page of 100 MB of paragraphs.
{
    printf '<html><body>\n'
    yes '<p>A paragraph of the page, <b>bold</b> and <i>not</i>.</p>' | head -c 104857600
    printf '</body></html>\n'
} >web/big.htm
